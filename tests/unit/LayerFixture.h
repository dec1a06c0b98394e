// The components on a form of their own, with the failures their handlers raise collected
// instead of shown.
#pragma once

#include "vcl/Application.h"
#include "vcl/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LayerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        application.SetFailureReporter([this](const std::string& caption, const std::string& text) {
            reported.push_back(caption + ": " + text);
        });
    }
    vcl::TApplication application{"/usr/bin/mivoro-toy"};
    // What the components sit on.
    vcl::TForm form;
    // Caption and text of every failure box, in order.
    std::vector<std::string> reported;
};
