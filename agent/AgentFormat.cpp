/*
 * Gives the label of a picture number for messages; a number outside 1 to 9 is just "picture".
 */
#include "AgentFormat.h"

namespace AgentFormat {

const char *pictureRole(int picture)
{
    switch (picture) {
    case NeutralFace:
        return "neutral face";
    case Skin:
        return "skin";
    case Eyes:
        return "eyes";
    default:
        return picture > NeutralFace && picture < Skin ? "expression face" : "picture";
    }
}

} // namespace AgentFormat
