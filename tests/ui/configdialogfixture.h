#pragma once

#include <QTemporaryDir>
#include <memory>

#include "core/settingkeys.h"
#include "programfixture.h"
#include "ui/configdialog.h"

// A started program without the wizard, with its options dialog opened over the main window.
class ConfigDialogFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        Key::RunWizard.save(0);
        Key::OutputDir.save(target.path());
    }
    // The dialog goes before the main window, which would otherwise delete it as its child.
    void TearDown() override
    {
        dialog.reset();
        ProgramFixture::TearDown();
    }
    // Starts the program on first use; a test may open the dialog again after closing it.
    ConfigDialog &open()
    {
        if (!program) {
            EXPECT_TRUE(start());
        }
        dialog = std::make_unique<ConfigDialog>(window());
        EXPECT_TRUE(dialog->prepare());
        return *dialog;
    }

    QTemporaryDir target;
    std::unique_ptr<ConfigDialog> dialog;
};
