#pragma once

// Lets the given time pass on a steady clock while window events go on running.
// A point of re-entry: clicks and timers are handled inside the wait.
void WaitSeconds(double seconds);

// Lets pending window events run once.
void DoEvents();
