#pragma once

// What the state dialogs share: pick-only lists filled from the core's entry lists, and named
// check boxes.

#include "DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace tarv {

// A list the user can only pick from, sized to its longest entry.
inline QComboBox* PickList(const QString& objectName, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// Replaces the entries of `list` with the design texts of `entries` (no entry selected).
template <typename TEntries> void SetEntries(QComboBox* list, const TEntries& entries) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const auto& entry : entries) {
        list->addItem(DesignText(entry));
    }
    list->setCurrentIndex(-1);
}

inline QCheckBox* NamedCheckBox(const QString& text, const QString& objectName, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    return box;
}

inline QSpinBox* SpinEdit(const QString& objectName, int min, int max, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(min, max);
    return spin;
}

} // namespace tarv
