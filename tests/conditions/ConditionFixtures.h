#pragma once

#include "conditions/ConditionSet.h"

#include <initializer_list>
#include <string>
#include <vector>

// Small pieces that the tests of the condition core share.

// "SALE00000007" for 7: the sales record IDs of these tests.
std::string saleId(int number);
std::vector<std::string> saleIds(std::initializer_list<int> numbers);

// A condition set whose first condition is "Products" with `items`, any of them or all.
conditions::ConditionSet productsCondition(const std::vector<std::string>& items,
                                           bool matchAny = true);
