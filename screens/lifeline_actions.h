// What each lifeline does once a use is counted (its row in the lifeline table names it).
#pragma once

#include "screens/lifeline_table.h"

namespace kestrand::lifeline_actions {

void skip(const LifelineUse& use);    // on to the results
void remove(const LifelineUse& use);  // one wrong answer away
void hint(const LifelineUse& use);    // the question's clue shown

}  // namespace kestrand::lifeline_actions
