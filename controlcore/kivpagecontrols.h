#pragma once
// The controls of the map controls' property pages, built in code: each a row of
// a form with its label (UTF-8), named by its identifier (objectName).
// User-interface thread only.

#include <span>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

QCheckBox* AddPageCheck(QFormLayout* form, int id, const char* label);
QComboBox* AddPageCombo(QFormLayout* form, int id, const char* label, std::span<const char* const> items);
QLineEdit* AddPageEdit(QFormLayout* form, int id, const char* label);
