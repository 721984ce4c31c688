#pragma once
// What the main frame's own files share: the windows, modal commands and
// command states other parts registered, and the link its commands use.
#include "corvane/frontpanel/RadioMainFrame.h"

#include <functional>
#include <map>

class CCatLink;
class CCmdUI;
class CSelectionBar;

namespace mainframe {

struct Registered {
    std::map<unsigned, CRadioMainFrame::ToolWindow> windows;
    std::map<unsigned, std::function<void(CRadioMainFrame*)>> modal;
    std::map<unsigned, std::function<void(CCmdUI&)>> updates;
};
Registered& registered();

std::function<CSelectionBar*(CRadioMainFrame*)>& selectionBarFactory();

CCatLink& Link();

} // namespace mainframe
