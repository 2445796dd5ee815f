// The texts the setup program ships pass the spelling check that OK runs on an edited text:
// an appraiser who changes one sentence is not stopped on the shipped words of the rest.
#include "data/ParameterSeed.h"
#include "platform/Spelling.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ShippedTexts, EveryWordIsKnownToTheDictionary) {
    test::TempFolder home;
    const auto speller = platform::Speller::openDefault(home.file(QStringLiteral("userdic.txt")));
    ASSERT_NE(speller, nullptr) << "the en_US dictionary is installed by setup.sh";
    QStringList texts{data::seed::CoverLetterDefault(), data::seed::AppendixDefault()};
    for (int type = 0; type < int(data::seed::AppraisalTypeCaptions.size()); ++type)
        texts << data::seed::LimitingConditionsDefault(type);
    for (const QString& text : texts) {
        const auto unknown = platform::NextMisspelling(
            text, 0, [&](const QString& word) { return speller->isKnown(word); });
        EXPECT_FALSE(unknown.has_value())
            << unknown->word.toStdString() << " in: " << text.left(40).toStdString();
    }
}

} // namespace
