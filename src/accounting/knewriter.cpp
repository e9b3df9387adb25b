/*
 * Decides which writer an export gets: the file writer, unless a test has stored a factory, which
 * then stays in force for later calls.
 */
#include "accounting/knewriter.h"

#include "accounting/knefilewriter.h"

namespace {

KneWriter::Factory &testFactory() {
    static KneWriter::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<KneWriter> KneWriter::create() {
    if (const Factory &factory = testFactory())
        return factory();
    return std::make_unique<KneFileWriter>();
}

void KneWriter::setFactoryForTests(Factory factory) {
    testFactory() = std::move(factory);
}
