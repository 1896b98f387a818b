#include "WizardStep.h"

#include "Module1.h"

#include <QCloseEvent>

void WizardStep::closeEvent(QCloseEvent *event)
{
    // The step stays unless the user leaves the wizard, which unloads it.
    event->ignore();
    // Disabled while a build runs: the build ends the wizard itself.
    if (isEnabled() && isVisible())
        Module1::CloseWizard(0);
}
