#pragma once

#include "host/TextValueReader.h"

namespace automation {

// Texts read as the user's Windows reads them: with the automation conversions that a Basic
// client of the host gets (VarR8FromStr, VarDateFromStr) under the user's default locale, so that
// "31.12.2024" is a date and "1.234,50 €" a number where the user's regional settings write them
// so. Leading and trailing spaces, the grouping separator and the currency symbol are taken as
// those conversions take them.
class UserLocaleTextReader final : public host::TextValueReader {
public:
    std::optional<double> number(std::string_view text) const override;
    std::optional<host::LocalDateTime> date(std::string_view text) const override;

    // The one reader, for every table of the automation host.
    static const UserLocaleTextReader& instance();
};

} // namespace automation
