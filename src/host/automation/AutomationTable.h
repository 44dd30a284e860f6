#pragma once

#include "host/Table.h"
#include "host/automation/DispatchObject.h"
#include "host/automation/UserLocaleTextReader.h"
#include "host/automation/VariantConversion.h"

#include <utility>

namespace automation {

// The record cursor that every host table has, over automation; the contact and list tables add
// their own members to it.
template <typename TableInterface>
class AutomationTableOf : public TableInterface {
public:
    explicit AutomationTableOf(DispatchObject table)
        : m_table(std::move(table))
    {
    }

    void MoveFirst() override { m_table.invoke("MoveFirst", DispatchObject::Method); }
    void MoveNext() override { m_table.invoke("MoveNext", DispatchObject::Method); }
    bool isEOF() override
    {
        return boolFromVariant(m_table.invoke("isEOF", DispatchObject::Getter).get());
    }
    host::Value Data(std::int16_t field) override
    {
        Variant arguments[] = {int16Variant(field)};
        return valueFromVariant(m_table.invoke("Data", DispatchObject::Getter, arguments).get());
    }
    host::TypedValue typedData(std::int16_t field) override
    {
        Variant arguments[] = {int16Variant(field)};
        const Variant result = m_table.invoke("Data", DispatchObject::Getter, arguments);
        return {valueFromVariant(result.get()), variantTypeName(result.get().vt)};
    }
    // The host hands its values over as a Basic client of it reads them: a text in a field of
    // numbers or dates reads as the user's regional settings write them.
    const host::TextValueReader& textValueReader() const override
    {
        return UserLocaleTextReader::instance();
    }

protected:
    DispatchObject& table() { return m_table; }

private:
    DispatchObject m_table;
};

// A table with nothing but its cursor: the sales/opportunities table.
class AutomationTable : public AutomationTableOf<host::Table> {
public:
    using AutomationTableOf::AutomationTableOf;
};

} // namespace automation
