#pragma once

// The numbered transactions: the older server interface that names a
// transaction by number and passes three text arguments. The result of the
// last call is program-wide and read right after each call.

#include "core/variant.h"

#include <QString>

// The unwrapped payload of the last transaction, without its end mark;
// empty after a failure.
const QString &transactionData();
// True when the last transaction failed (the error window has been shown).
bool transactionError();
// Sets both (the transfer, and tests of the payload readers).
void setTransactionResult(const QString &data, bool error);

// Runs one transaction synchronously. ";" in the arguments becomes a blank
// (except in the third argument of transaction "305", which goes as a file
// part); the changed texts are written back into the caller's values.
void transaction(Variant &number, Variant &first, Variant &second, Variant &third,
                 bool adminFlag = false);
// The same for callers with plain texts they do not need back.
void transaction(const QString &number, const QString &first = {}, const QString &second = {},
                 const QString &third = {}, bool adminFlag = false);
