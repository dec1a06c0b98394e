#include "app/HandlerScopes.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Handlers run as in the program.
    app::OpenHandlerScopes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
