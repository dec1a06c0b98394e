// The main window on the scripted desktop, with failures collected instead of shown.
#pragma once

#include "app/MainForm.h"
#include "input/scripted/ScriptedDesktop.h"
#include "vcl/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<input::ScriptedDesktop>();
        desktop = scripted.get();
        input::InstallDesktop(std::move(scripted));
        application = std::make_unique<vcl::TApplication>("/usr/bin/mivoro-toy");
        application->SetFailureReporter([this](const std::string& caption, const std::string& text) {
            failures.push_back(caption + ": " + text);
        });
        application->CreateForm(form);
    }

    void TearDown() override
    {
        application.reset();
        input::InstallDesktop(nullptr);
    }

    // One tick of a timer, dispatched as the event loop would.
    void RecordTick() { vcl::RunGuarded([this] { form->casTimer(form->cas); }); }
    void PlayTick() { vcl::RunGuarded([this] { form->promitacTimer(form->promitac); }); }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < form->ListBox1->Items().Count(); ++i)
            entries.push_back(form->ListBox1->Items().Strings(i));
        return entries;
    }

    void SetEntries(const std::vector<std::string>& entries)
    {
        form->ListBox1->Items().Clear();
        for (const auto& entry : entries)
            form->ListBox1->Items().Add(entry);
    }

    input::ScriptedDesktop* desktop = nullptr;
    std::unique_ptr<vcl::TApplication> application;
    app::TForm1* form = nullptr;
    // Caption and text of every failure box, in order.
    std::vector<std::string> failures;
};
