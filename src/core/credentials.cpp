/*
 * Keeps one password for the whole session in a function-local static; a flag tells an empty
 * stored password from none stored.
 */
#include "core/credentials.h"

void Credentials::setPassword(const QString &password) {
    clear();
    password_ = password;
    set_ = true;
}

std::optional<QString> Credentials::password() const {
    if (!set_)
        return std::nullopt;
    return password_;
}

void Credentials::clear() {
    password_.fill(u'\0');
    password_.clear();
    set_ = false;
}

Credentials &credentials() {
    static Credentials holder;
    return holder;
}
