#pragma once

#include "host/ContactView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// The host application's views collection.
class ViewCollection {
public:
    virtual ~ViewCollection() = default;

    // Opens a new view: "CV" with 1 is a contact view.
    virtual std::shared_ptr<ContactView> Create(const std::string& viewType, std::int16_t option) = 0;
};

} // namespace host
