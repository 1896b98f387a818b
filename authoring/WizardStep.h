#pragma once

#include "DesignedForm.h"

// A window of the four-step wizard. Closing it from the window manager (Alt+F4,
// the title bar's close button) does what the step's Exit does: the tool asks
// whether to leave the wizard and goes back to the start window. A step is
// never just hidden, which would leave the tool running with no window.
class WizardStep : public DesignedForm
{
    Q_OBJECT
public:
    using DesignedForm::DesignedForm;

protected:
    void closeEvent(QCloseEvent *event) override;
};
