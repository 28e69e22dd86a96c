// What the windows share to be used from the keyboard alone.
#pragma once

class QLineEdit;

// Tab or Shift+Tab into `campo` leaves its text unselected with the cursor at
// its end, where the next key adds to it; a line edit of its own selects all
// of it, so that the next key would replace what is there.
void EntraSinSeleccionar(QLineEdit* campo);
