#pragma once
// The materials a model uses, and the material tables of the database:
// MatName(1..NMat) from Table 7 and MatProp(1..NMat, 1..80) per material:
//
//   1        its position in Table 7        2, 3   density, molar mass
//   o+4..6   force coefficients (Table 8)   o+7    1 for "Y", 0 for "N"
//   o+8      yield rows of the gas (1..6), -1 for tables-in-cell
//   o+9..38  yield row j at o+9+5(j-1)..o+13+5(j-1) (Table 9 columns 3..7);
//            in the table-in-cell form o+9..12 hold Table 9 columns 8..11
//
// with o = 0 for the thruster's first ion species and 40 for the second
// (their names in the thruster record).
#include "engine/core/run_groups.h"
#include "numerics/library_state.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// At the start of a computation case: finds the thruster line (the first
// whose line text's second word is "thr") and lists the materials of the
// other lines into listMATERIALused. A line text of fewer than three
// words raises the invalid-procedure-call error to the caller.
void ModelMaterialsPrepare(UserPort& port, const VbArray<Text, 2>& modelTable, Long materialCol, Long specCol,
                           Long nModelLines, const VbArray<Text, 2>& databaseTable, Long dbRowCount,
                           VbArray<Text, 1>& listMATERIALused);

// Lists the distinct material names (exact comparison) of model lines
// 1..lineCount except skipRow, in order of first appearance, a cell "a|b"
// giving a and b: list(0) = the count as text, list(1..count) the names. The
// list and listMATERIALused grow as needed; the latter receives a copy of
// list(0..count). Returns the count.
Long ModelMaterialsList(const VbArray<Text, 2>& modelTable, Long lineCount, Long skipRow, Long materialCol,
                        VbArray<Text, 1>& list, VbArray<Text, 1>& listMATERIALused);

// Once the materials are read: the model lines (1..nPrimSurf but the
// thruster's) whose material cell names a material Table 7 lacks go to
// materials.skippedLines, and one critical box names them, each by its line,
// its primitive and the material. The passes skip those lines'
// material-dependent values without a further box.
void CheckModelMaterials(UserPort& port, const VbArray<Text, 2>& modelTable, const ModelTables& model, Long thrPrim,
                         MaterialTables& materials);

// Fills materials.matName and matProp (1..nMat) from the data rows of Tables
// 7, 8 and 9 (materials.tbl7First..tbl9Last) and appends the title and
// heading rows of each table and the rows of the model's materials
// (materials.modelMatList) to thruster.dbLinesUsed (which grows as needed).
// Rows of Tables 8 and 9 whose gas is neither of the thruster's species (its
// record) are skipped, and so are yield rows after the sixth of a material
// and gas (with a note in the warning log).
void aSpaceApplicationDataBaseMATERIALS(Env& env, const VbArray<Text, 2>& databaseTable, MaterialTables& materials,
                                        ThrusterSetup& thruster);

}  // namespace qel
