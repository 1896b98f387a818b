#pragma once

#include <array>

class ProjectStep;
class WizardStep;
class frmStart;
class frm1;
class frm2;
class frm3;
class frm4;

// The authoring tool's windows, created on first use and destroyed by
// unloading, so a wizard started again begins empty.
namespace Forms {

frmStart *start();
frm1 *step1();
frm2 *step2();
frm3 *step3();
frm4 *step4();
// Step n (1 .. 4), created when it does not exist; nullptr for any other n.
WizardStep *step(int n);
// Steps 1 to 3, which hold the project's records, in their order; created
// when they do not exist.
std::array<ProjectStep *, 3> projectSteps();

bool startExists();
bool stepExists(int n);

void unloadStart();
void unloadStep(int n);

} // namespace Forms
