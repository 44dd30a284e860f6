/*
 * Gives COM clients new automation objects: CreateInstance runs the creation function it was
 * constructed with, asks the result for the wanted interface, and reports a host fault or a failed
 * allocation as an HRESULT.
 */
#include "ClassFactory.h"

#include "ServerLifetime.h"

#include "host/Fault.h"

#include <new>
#include <utility>

namespace automationserver {

ClassFactory::ClassFactory(std::function<IDispatch*()> create) : m_create(std::move(create)) {}

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    // The pointer goes out without an AddRef, because this class's AddRef and Release count
    // nothing.
    if (interfaceId == IID_IUnknown || interfaceId == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID interfaceId,
                                                       void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    IDispatch* created = nullptr;
    try {
        created = m_create();
    } catch (const host::Fault&) {
        return CO_E_SERVER_EXEC_FAILURE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = created->QueryInterface(interfaceId, object);
    // Gives back the creation reference whatever the query returned; on success the client's own
    // reference keeps the object.
    created->Release();
    return result;
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock)
{
    // A lock counts as one more live object.
    if (lock)
        ServerLifetime::objectCreated();
    else
        ServerLifetime::objectReleased();
    return S_OK;
}

} // namespace automationserver
