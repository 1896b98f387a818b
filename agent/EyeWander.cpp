/*
 * Works out the next eye position from the one passed in and keeps no state, so the caller must
 * store the result for the next step.
 */
#include "EyeWander.h"

QPoint EyeWander::step(QPoint eyes, int m, QPoint home, const Limits &limits)
{
    int x = eyes.x();
    int y = eyes.y();
    switch (m) {
    case 1:
        x += 5;
        break;
    case 2:
        x -= 5;
        break;
    case 3:
        y += 5;
        break;
    case 4:
        y -= 5;
        break;
    case 5:
        // Home goes through the clamp below as well, so a home outside the limits is not reached.
        x = home.x();
        y = home.y();
        break;
    default:
        break;
    }
    // In this order: with crossed limits the later test wins.
    if (x > limits.right)
        x = limits.right;
    if (x < limits.left)
        x = limits.left;
    if (y > limits.lower)
        y = limits.lower;
    if (y < limits.upper)
        y = limits.upper;
    return QPoint(x, y);
}
