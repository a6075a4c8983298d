#pragma once
// Reminders.

// The run of the scheduled task ("--herinneringen"): shows the reminders that
// are due, in the interface language, and returns.
void herinneringen_modus();
