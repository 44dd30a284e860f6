#pragma once

#include "host/LocalDateTime.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct ContactRecord {
    std::string id; // 12 printable ASCII characters, unique among contacts
    std::string name;
    std::string company;

    friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

// One sales/opportunity record. A field without a value reads back as the empty value.
struct SaleRecord {
    std::string id;      // 12 printable ASCII characters, unique among sales
    std::string contact; // the ID of an existing contact
    std::optional<std::string> product;
    std::optional<std::string> type;
    std::optional<std::string> competitor;
    std::optional<std::string> stage;
    std::optional<double> probability;
    std::optional<double> units;
    std::optional<double> amount;
    std::optional<host::LocalDateTime> close;

    friend bool operator==(const SaleRecord&, const SaleRecord&) = default;
};

// Everything a host database holds. Vector order is the host's table order.
struct DatabaseContent {
    std::vector<ContactRecord> contacts;
    std::vector<SaleRecord> sales;
    std::vector<std::string> products;
    std::vector<std::string> types;
    std::vector<std::string> competitors;
    // Free-form facts about the database (the sample generator records its parameters here).
    std::vector<std::pair<std::string, std::string>> properties;

    friend bool operator==(const DatabaseContent&, const DatabaseContent&) = default;
};

} // namespace host
