#pragma once

#include <objbase.h>

#include <functional>

namespace automationserver {

// The class object of one of the server's classes: each CreateInstance asks `create` for a new
// object. A host fault while creating (the host not running) fails the creation as a server that
// cannot serve does. The factory lives as long as the server and is not reference counted.
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(std::function<IDispatch*()> create);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId,
                                             void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    std::function<IDispatch*()> m_create;
};

} // namespace automationserver
