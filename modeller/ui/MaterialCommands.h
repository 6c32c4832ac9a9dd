// The material commands: "Create", "Show && Update" and "Select" of the drawing view's
// Material menu with their states, and the model tree's "Material".
#pragma once

class CDisplacementview;
class CQuarnTreeView;

void BindMaterialCommands(CDisplacementview& view);
void BindTreeMaterialCommand(CQuarnTreeView& tree);
