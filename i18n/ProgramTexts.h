#pragma once

// Installs the Italian texts the components of this program have beyond the pack's own: the
// messages of filter files. Runs at start-up beside installComponentTexts, whose table it leaves
// as it is; running it again changes nothing.
void installProgramTexts();
