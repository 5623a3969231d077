// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

// The signals that end brevanto-print (HUP, INT, QUIT, TERM): caught, so that
// a job they cut short leaves no half-written file and no lp behind. Their
// handler only notes the first one; a read or write they interrupt returns
// with EINTR, and the waiting loop looks at the note.
void CatchJobEndSignals();
// The signal that came, or 0.
int JobEndSignal();

}  // namespace brevanto
