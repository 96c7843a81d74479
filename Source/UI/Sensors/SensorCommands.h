#pragma once

class eCommandTable;
class ePaneFactory;

// The output tester, the assignment lists and the OBD2 error list pane.
void addSensorFeatures(ePaneFactory& panes, eCommandTable& commands);
