// The Linux end-to-end tests:  e2e_tests [--program=PATH] [GoogleTest flags]
//   --program  the program to test; by default the one built beside the tests (a tree built with
//              the sanitizers tests its program with the plain tree's tests and tools)
#include "Harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--program=", 10) == 0)
            e2e::SetProgramPath(QString::fromLocal8Bit(argv[i] + 10));
    }
    return RUN_ALL_TESTS();
}
