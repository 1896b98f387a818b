#pragma once

#include <QPointer>

// One window of a program: created on first use, destroyed by unloading, so a
// window that is gone comes back new and empty. Creating one that exists does nothing.
template<typename Form> class FormSlot
{
public:
    Form *get()
    {
        if (!m_form)
            m_form = new Form;
        return m_form;
    }
    bool exists() const { return !m_form.isNull(); }
    void unload() { delete m_form.data(); }
    // For a window unloading itself from inside one of its own handlers.
    void unloadLater()
    {
        if (m_form)
            m_form->deleteLater();
    }

    // Unloads a window whose own handler is still running: it is gone for
    // everyone at once and destroyed when the handler has returned.
    void release()
    {
        if (Form *form = m_form) {
            m_form = nullptr;
            form->hide();
            form->deleteLater();
        }
    }

private:
    QPointer<Form> m_form;
};
