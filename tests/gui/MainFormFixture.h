#pragma once

// What the main window's test suites share: a scratch folder for each test function, the scripted
// prompts, the window, and finding its menu items.

#include "DesignerApp.h"
#include "FakePrompts.h"
#include "MainForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarv::test {

class TMainFormFixture {
protected:
    QTemporaryDir Scratch;
    std::filesystem::path Dir; // the running test function's own, empty at its start
    std::unique_ptr<TFakePrompts> Prompts;
    std::unique_ptr<TMainForm> Form;

    static TDesignerApp& App() { return *static_cast<TDesignerApp*>(QCoreApplication::instance()); }
    TDesignDoc& Doc() const { return Form->Doc(); }

    // For init(): an empty folder for the test function and new prompts; false without a scratch
    // folder.
    bool BeginTest() {
        if (!Scratch.isValid()) {
            return false;
        }
        Dir = std::filesystem::path(Scratch.path().toStdString()) / QTest::currentTestFunction();
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        Prompts = std::make_unique<TFakePrompts>();
        return true;
    }
    // For cleanup(): the window and the prompts go, errors no longer reach them.
    void EndTest() {
        App().SetErrorPrompts(nullptr);
        Form.reset();
        Prompts.reset();
    }

    // A new window started with `args`, whose program folder is `programFolder` (the test's
    // folder when empty); the application's errors are answered by the prompts.
    void MakeForm(std::vector<std::string> args = {}, std::string programFolder = {}) {
        Form.reset();
        Form = std::make_unique<TMainForm>(
            TMainFormOptions{std::move(args),
                             programFolder.empty() ? Dir.string() : std::move(programFolder)},
            Prompts.get());
        App().SetErrorPrompts(Prompts.get());
    }

    QAction* Item(const char* name) const {
        auto* action = Form->findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) {
            qFatal("no menu item %s", name);
        }
        return action;
    }
    QAction* PlugInItem(const char* caption) const {
        for (QAction* item : Form->PlugInMenuItems()) {
            if (item->text() == QLatin1String(caption)) {
                return item;
            }
        }
        qFatal("no plug-in item %s", caption);
    }

    void CheckScript() const { QVERIFY2(Prompts->Done(), Prompts->Report().c_str()); }
};

} // namespace tarv::test
