#pragma once

// Whether the keyboard focus of this application is in a field that hides
// what is typed (a password field: Qt Quick's TextInput and TextField and a
// QLineEdit alike, by their echoMode), so no key typed there is shown.
namespace SecretFieldFocus {

bool isTypingHidden();

}  // namespace SecretFieldFocus
