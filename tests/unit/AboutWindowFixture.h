// The about window made beside the main window, which shows, as the program makes them.
#pragma once

#include "MainWindowFixture.h"

#include "app/AboutForm.h"

class AboutWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        application->CreateForm(app::Form2);
        about = app::Form2;
        form->Show();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        app::Form2 = nullptr;
    }

    app::TForm2* about = nullptr;
};
