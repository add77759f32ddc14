#pragma once
/// Background threads that give way to the window's thread.

/// Lowers the calling thread's scheduling priority by `niceness` (1 to 19),
/// so that on a machine whose cores are all busy with background work the
/// window's thread still gets a core as soon as it has something to draw.
/// Nothing happens where the system cannot lower a single thread.
void LowerThisThreadPriority(int niceness);
