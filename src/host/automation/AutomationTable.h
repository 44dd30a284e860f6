#pragma once

#include "host/Table.h"
#include "host/automation/DispatchObject.h"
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
