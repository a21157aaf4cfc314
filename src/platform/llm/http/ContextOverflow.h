#pragma once

#include <QByteArray>

// Whether a model server's error answer says that the request did not fit
// the model's context window. Servers say so in their own words, so the
// answer's error type, code and message (or its plain text) are matched
// against the forms the common local servers use.
namespace ContextOverflow {

bool isOverflowError(const QByteArray& body);

}  // namespace ContextOverflow
