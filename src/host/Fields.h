#pragma once

#include <cstdint>

namespace host {

// Field numbers that Data takes.
namespace field {
// Sales/opportunities table.
constexpr std::int16_t SaleId = 1;
constexpr std::int16_t SaleContactId = 25;
constexpr std::int16_t Probability = 30;
constexpr std::int16_t CloseDate = 31;
constexpr std::int16_t Units = 32;
constexpr std::int16_t Amount = 34;
constexpr std::int16_t SalesStage = 39;
constexpr std::int16_t Product = 200;
constexpr std::int16_t Type = 201;
constexpr std::int16_t Competitor = 202;
// Drop-down list table.
constexpr std::int16_t ListItemText = 26;
// Contact table.
constexpr std::int16_t ContactId = 1;
} // namespace field

// The drop-down lists that SetScope selects on the list table.
namespace scope {
constexpr std::int16_t Products = 1;
constexpr std::int16_t Types = 2;
constexpr std::int16_t Competitors = 3;
} // namespace scope

} // namespace host
