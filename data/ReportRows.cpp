#include "data/ReportRows.h"

#include "common/modService.h"
#include "common/records.h"
#include "data/TableFamily.h"

platform::dao::Recordset ReportList;

namespace {
using C = data::Field<Client_Rec>;
using J = data::Field<Jewelry_Rec>;

const std::array<C, 3> kNames = {C("txtFirst", &Client_Rec::txtFirst),
                                 C("txtMI", &Client_Rec::txtMI),
                                 C("txtLast", &Client_Rec::txtLast)};
const std::array<C, 4> kAddress = {
    C("txtStreet", &Client_Rec::txtStreet), C("txtCity", &Client_Rec::txtCity),
    C("txtState", &Client_Rec::txtState), C("txtZip", &Client_Rec::txtZip)};
const std::array<J, 6> kItem = {J("numJewelry_ID", &Jewelry_Rec::numJewelry_Id),
                                J("txtJewelry", &Jewelry_Rec::txtJewelry),
                                J("txtDesc", &Jewelry_Rec::txtDesc),
                                J("txtAppraisal_Type", &Jewelry_Rec::txtAppraisal_Type),
                                J("txtCertNo", &Jewelry_Rec::txtCertNo),
                                J("numGrand_Total_Value", &Jewelry_Rec::numGrand_Total_Value)};
const std::array<J, 3> kItemTail = {J::DateText("txtU_Date", &Jewelry_Rec::txtU_Date),
                                    J("txtJewelry_Code", &Jewelry_Rec::txtJewelry_Code),
                                    J("txtExecutor", &Jewelry_Rec::txtExecutor)};
} // namespace

void ReadReportRecord() {
    const platform::dao::Recordset& row = ReportList;
    CurrentClient.numClient_Id = row.getInt32("numClient_ID");
    data::ReadFields(row, CurrentClient, kNames);
    CurrentClient.txtFull_Name = FormatClientName();
    data::ReadFields(row, CurrentClient, kAddress);
    CurrentClient.txtAddress_Line = FormatClientAddress();
    CurrentClient.txtTelephone = row.getText("txtTelephone");
    data::ReadFields(row, CurrentJewelry, kItem);
    CurrentJewelry.txtGrand_Total_Value = FormatMoney(CurrentJewelry.numGrand_Total_Value);
    data::ReadFields(row, CurrentJewelry, kItemTail);
}
