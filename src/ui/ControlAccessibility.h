#pragma once

// Qt Quick's own accessible interface of a control reports a disabled
// control as enabled, gives a progress bar no value and a slider no range,
// leaves a control unnamed when it was made before assistive tools came on,
// and offers a "Press" that does nothing and an "Increase" of a slider that
// does not reach its owner. This puts an interface in front of
// Qt Quick's for every control, and for every item of ours with a value, a
// lowest and a highest one (`value`, `from`, `to`): it adds the disabled
// state, reads the value, its range and its step from the item's own
// properties, names an unnamed control by the words it shows, and makes
// "Press" (and a switch's "Toggle") a click of the control, offered only by
// what takes a click and given just after the action's caller has its
// answer, and a slider's "Increase" and "Decrease" its arrow keys. Call
// once, before the first view is loaded.
void installControlAccessibility();
