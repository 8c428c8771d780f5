#pragma once

// On X11: switches the keyboard to the first layout group named Russian that the user
// already has. The user's layout configuration is never changed; false when there is no
// such group or no X display.
bool LockRussianLayoutGroup();
