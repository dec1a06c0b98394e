// The texts the application object makes: its title, and a failure's message as shown.
#include "vcl/Application.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotAfterTheFirstLetterLowerCase)
{
    const std::pair<const char*, const char*> rows[] = {
        {"/usr/bin/mivoro-toy", "mivoro-toy"},      {"C:\\Apps\\PROJECT1.EXE", "Project1"},
        {"/opt/Mivoro.Toy.bin", "Mivoro"},           {"./MIVORO", "Mivoro"},
        {"/home/a.b/ÚLOHA.exe", "Úloha"},          {"/tmp/ŽLUŤOUČKÝ.KŮŇ", "Žluťoučký"},
    };
    for (const auto& [path, title] : rows)
        EXPECT_EQ(vcl::ApplicationTitle(path), title) << path;
}

TEST(FailureText, GetsAFullStopOnlyAfterACharacterSortingAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Unable to insert a line", "Unable to insert a line."},
        {"List index out of bounds (5)", "List index out of bounds (5)"},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"Already ends.", "Already ends."},
        {"Ends with a dash -", "Ends with a dash -"},
        {"Chyba č", "Chyba č."},
        {"", ""},
    };
    for (const auto& [message, shown] : rows)
        EXPECT_EQ(vcl::FailureText(message), shown) << message;
}
