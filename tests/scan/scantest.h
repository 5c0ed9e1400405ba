#pragma once

#include <QHash>
#include <QString>
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scriptedmessages.h"
#include "support/testappdir.h"

// The texts the scan shows, with their placeholders, so that tests see what was put in.
inline QHash<int, QString> ScanTexts()
{
    return {
        {9, QStringLiteral(" Datei(en) gefunden")},
        {127, QStringLiteral("#127 NEWLINESAVEDIR")},
        {128, QStringLiteral("#128 VAR")},
        {134, QStringLiteral("#134 VAR1/VAR2")},
        {137, QStringLiteral("KB: ")},
        {140, QStringLiteral("k.A.")},
        {150, QStringLiteral("#150 VAR1")},
        {151, QStringLiteral("#151 VAR1/VAR2 VAR3")},
        {152, QStringLiteral("#152 VAR1/VAR2 VAR3")},
        {153, QStringLiteral("#153 VAR1 VAR2")},
        {154, QStringLiteral("#154 VAR1")},
        {155, QStringLiteral("#155 VAR1")},
        {197, QStringLiteral("#197 VAR")},
    };
}

inline void ResetAllSettings()
{
    int count = 0;
    const SettingKey *const *keys = Key::all(&count);
    for (int i = 0; i < count; ++i)
        keys[i]->remove();
}

// An engine with a recording front end, the scan's texts and every setting at its default.
class ScanTest : public ::testing::Test
{
protected:
    ScanTest() : app(ScanTexts()) { ResetAllSettings(); }
    ~ScanTest() override { ResetAllSettings(); }

    TestAppDir app;
    ScriptedMessages messages;
    RecordingView view;
    Engine engine{&view};
};
