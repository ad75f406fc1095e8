#pragma once
// The host of a map control's property pages (controlhost.h): a page made
// by class identifier and shown in the host's window over the controls,
// its controls found by their identifiers, and the messages it shows the
// user, noted in UTF-8 and answered with OK.

#include "controlcore/module/controlhost.h"

#include "controlcore/kivmappropageids.h"

#include "support/messageboxrecorder.h"
#include "support/propertypageobject.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PageHostTest : public ControlHostTest {
protected:
    explicit PageHostTest(const MapModule& module) : ControlHostTest(module) {}

    // The page shown in the host's window over the controls.
    void Show(pagetest::CPage& page, const std::vector<CWnd*>& controls)
    {
        std::vector<IUnknown*> objects;
        for (CWnd* control : controls)
            objects.push_back(control->GetControlUnknown());
        ASSERT_EQ(page->SetObjects(static_cast<ULONG>(objects.size()), objects.data()), S_OK);
        const RECT rect{0, 0, 300, 400};
        ASSERT_EQ(page->Activate(m_host.GetSafeHwnd(), &rect, FALSE), S_OK);
    }
    template <class Control>
    Control* Find(int id) const
    {
        Control* control = m_host.GetWidget()->findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::string Text(int id) const { return Find<QLineEdit>(id)->text().toStdString(); }
    void Type(int id, const char* text) { Find<QLineEdit>(id)->setText(QString::fromUtf8(text)); }
    bool Checked(int id) const { return Find<QCheckBox>(id)->isChecked(); }
    int Index(int id) const { return Find<QComboBox>(id)->currentIndex(); }

    template <class T>
    static T Get(const CWnd& control, DISPID dispid, VARTYPE vt)
    {
        T value{};
        control.GetProperty(dispid, vt, &value);
        return value;
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_messages = m_recorder.Texts();
};
