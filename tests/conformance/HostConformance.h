#pragma once

#include "CaseName.h"
#include "HostUnderTest.h"
#include "ScratchFolder.h"

#include "host/Application.h"
#include "host/Database.h"
#include "host/Fault.h"
#include "host/Table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The kinds of table a case walks: the sales and contact tables, and the list table on a scope.
enum class TableKind { Sales, Contacts, Products, Types, Competitors };

// The fixture of every conformance case: the host under test, started by the case, and a folder
// for the files the host writes.
class HostConformance : public testing::Test {
protected:
    HostUnderTest& start(const host::DatabaseContent& content = sample::content());
    HostUnderTest& host() { return *m_host; }

    // The program's objects, as it makes them.
    std::shared_ptr<host::Application> application();
    // A new database object attached to the open database (OpenEx done).
    std::shared_ptr<host::Database> openDatabase();
    // The case's database object, opened on first use and kept, as the program keeps its own:
    // a released database object detaches its tables.
    host::Database& database();
    // A new table of `kind` of `database`; a list table with its scope set.
    static std::shared_ptr<host::Table> table(host::Database& database, TableKind kind);

    // A path in the case's own folder, as the host interface takes it (UTF-8).
    std::string file(const std::string& name) const { return m_folder.file(name); }
    const std::filesystem::path& scratchFolder() const { return m_folder.path(); }

    // Success when `call` fails with the fault `number` (as the host under test reports it) and a
    // description that contains `mentioning`.
    testing::AssertionResult fails(int number, const std::string& mentioning,
                                   const std::function<void()>& call);

private:
    ScratchFolder m_folder;
    std::unique_ptr<HostUnderTest> m_host;
    std::shared_ptr<host::Database> m_database;
};

// Field `field` of every record, walking from MoveFirst to isEOF, as texts.
Ids readAll(host::Table& table, std::int16_t field);
