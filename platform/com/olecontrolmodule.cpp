/*
 * Keeps the module state's pointer to the application object in step with that object's life.
 */
#include "olecontrolmodule.h"

COleControlModule::COleControlModule(COleModuleState& module) : m_module(module)
{
    m_module.SetControlModule(this);
}

COleControlModule::~COleControlModule()
{
    // If another object has registered since, its pointer stays.
    if (m_module.GetControlModule() == this)
        m_module.SetControlModule(nullptr);
}

BOOL COleControlModule::InitInstance() { return TRUE; }

int COleControlModule::ExitInstance() { return 0; }

COleControlModule* AfxGetControlModule(COleModuleState& module) { return module.GetControlModule(); }
