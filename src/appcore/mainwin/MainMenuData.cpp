// The designed main menu of the back-office main window, in its designed order: one line
// per entry. A line starting with "#" is a top menu; each ">" is one level below the
// first; the fields are the entry name, the Arabic design text, the English text, the
// window class the entry opens, and how it opens it (see MainForm.h). A text of "-" is a
// separator.

#include "appcore/mainwin/MainForm.h"

// Supplies the back-office menu as one text that is split into entries, so a window is added or
// moved by editing a line. Names are the lookup keys and must stay unique: MnuAccEntry and
// MnuAccEntry2 open the same class from two accounts menus. Top menus are also enabled by position
// range, so inserting or reordering first-level lines shifts which entries a range covers. An
// entry without a class keeps that field empty when a fifth follows, as in "Exit||Alt+F4", where
// the last field carries a shortcut. For example, MnuStoreTransOut sits below MnuStoreTrans, asks
// for a store, then opens with form id 206.
const char *const MainMenuDesign = R"MENU(
#MnuFile|ملف|File
MnuLogOff|تسجيل خروج|Log Off
SP11|-
MnuExit|خروج|Exit||Alt+F4
#MnuStartup|أرصدة أول المدة|Opening Balances
MnuStartupStore|أرصدة أول المدة للأصناف|Items Opening Balances|TStore_FrmDocStart|store
MnuStartupSale|أرصدة أول المدة للعملاء|Customers Opening Balances|TSale_FrmStartUp
MnuStartupPurch|أرصدة أول المدة للموردين|Suppliers Opening Balances|TPurch_FrmStartUp
MnuStartupSafes|أرصدة أول المدة للخزائن|Safes Opening Balances|TSaf_FrmStartup
MnuStartupBanks|أرصدة أول المدة للبنوك|Banks Opening Balances|TBnk_FrmStartup
MnuStartupSafeClient|أرصدة أول المدة للجهات|Parties Opening Balances|TSaf_FrmExpensesStartup
SP21|-
MnuStartupStoreEnd|إنهاء أرصدة المخازن|End Stores Opening Balances|TAdmin_FrmEndStores|modal flags
MnuStartupSaleEnd|إنهاء أرصدة العملاء|End Customers Opening Balances|TAdmin_FrmEndSales|modal flags
MnuStartupPurchEnd|إنهاء أرصدة الموردين|End Suppliers Opening Balances|TAdmin_FrmEndPurchases|modal flags
MnuStartupSafesEnd|إنهاء أرصدة الخزائن والبنوك|End Safes Opening Balances|TAdmin_FrmEndSafes|modal flags
#MnuStoresTrans|المخازن|Stores
MnuStoreIn|إذن إضافة|Store Receipt|TStore_FrmDocAdd|store
MnuStoreOut|إذن صرف|Store Issue|TStore_FrmDocOut|store
SP31|-
MnuStoreTrans|التحويلات|Transfers
>MnuStoreTransOut|تحويل صادر|Transfer Out|TStore_FrmDocTransOut|store id206
>MnuStoreTransIn|تحويل وارد|Transfer In|TStore_FrmDocTransIn|store id206
>MnuStoreTransReview|مراجعة التحويلات|Transfers Review|TStore_FrmStoreTransReview
>SP3101|-
>MnuRepTransfaresDet|تقرير التحويلات|Transfers Report|TStore_FrmRepTransfares
MnuStoreAssembly|التجميع|Assembly
>MnuDocAssemble|تجميع|Assemble|TStore_FrmDocAssembly|store
>MnuDocUnAssemble|تفكيك|Disassemble|TStore_FrmDocDisassembly|store
N20|الجرد|Inventory Counts
>MenuInventory|جرد المخزون|Inventory Count|TStore_FrmDocFormInventoryNew|store
>MenuInventoryOut|عجز الجرد|Inventory Shortage|TStore_FrmDocOutInvent|store
>MenuInventoryIn|زيادة الجرد|Inventory Surplus|TStore_FrmDocAddInvent|store
SP33|-
MnuStoresBasics|الأكواد الأساسية|Basic Codes
>MnuUnits|الوحدات|Units|TStore_FrmUnits
>MnuItemsGroups|أنواع الأصناف|Item Types|TStore_FrmItemTypes
>MnuItemsSpecifier|مجموعات الأصناف|Item Groups|TStore_FrmItemGroups
>MnuItemsProps|خصائص الأصناف|Item Properties|TStore_FrmProps
>MnuItemsCc|مراكز تكلفة الأصناف|Item Cost Centres|TStore_FrmItemsCc
MnuItems|الأصناف|Items|TStore_FrmItemsNew
MnuStores|المخازن|Stores|TStore_FrmStores
SP34|-
MnuBarcode|الباركود|Barcodes
>MnuLabelsPrint|طباعة الملصقات|Print Labels|TStore_FrmBarcodePrint|hidden
>MnuBarCodeSp|-|-||hidden
>MnuLabelsDesign|تصميم الملصقات|Labels Design|TStore_FrmLabels
SP32|-
MnuStoreTools|أدوات|Tools
>MnuCheckItemsErros|فحص أخطاء الأصناف|Check Item Errors|TStore_FrmCheckItemsErros|Alt+F12
>MnuRebuildStock|إعادة بناء الأرصدة|Rebuild Stock
>MnuRebuildStock2|إعادة بناء أرصدة الأصناف|Rebuild Item Stocks|TStore_FrmItemStocksRebuild
>MnuRevItemProfitAvg|مراجعة متوسط الربح|Review Item Profit|TSale_FrmRevItemProfit
SP35|-
MnuReportsStores|التقارير|Reports
>MnuStoreRepTrans|تقارير الحركة|Movement Reports
>>MnuRepItemTrans|حركة صنف|Item Movement|TStore_FrmItemTrans
>>MnuRepItemTransTotal|إجمالي حركة الأصناف|Items Movement Totals|TStore_FrmItemsTrans
>>MnuStoreItemsTrans|الأصناف المنصرفة|Items Issued|TStore_FrmRepItemOut
>MnuStoreRepQty|تقارير الأرصدة|Balance Reports
>>MnuReItemStocks|رصيد صنف|Item Stock|TStore_FrmRepItemStocks
>>MnuRepItemsStocks|أرصدة الأصناف|Items Stocks|TStore_FrmRepItemsStocks
>>MnuRepStoreFund|قيمة المخزون|Stock Value|TStore_FrmRepStorItemsVal
>>MnuBranchStockVal|قيمة مخزون الفروع|Branches Stock Value|TStore_FrmRepBranchItemsVal
>MnuStoreRepFollow|الرقابة والمتابعة|Control and Follow-up
>>MnuItemCcTrans|حركة مراكز التكلفة|Cost Centre Movement|TStore_FrmRepCcTrans
>>MnuFlagItems|أصناف علامة|Items of a Flag|TStore_FrmItemsFlag
>>MnuFlagsItems|كل أصناف العلامات|All Flagged Items|TStore_FrmRepFlagsAllItems
>>MnuAllFlagsItems|علامات الأصناف|Item Flags|TStore_FrmRepFlagsItems
>>N23|-
>>MnuReorder|حد الطلب|Reorder Level|TStore_FrmItemsReorder
>>MnuItemsExpire|الأصناف منتهية الصلاحية|Expiring Items|TStore_FrmRepItemsExpire
>MnuStoreRepBasic|تقارير البيانات الأساسية|Basic Data Reports
>>MnuRepItems|الأصناف|Items|TStore_FrmRepItems
>>MnuRepUnits|الوحدات|Units|TStore_FrmRepUnits
>>MnuRepItemsGroups|المجموعات|Groups|TStore_FrmRepGroups
#MnuPointOfSales|نقاط البيع|Point of Sale||hidden
MnuSalesPos|فاتورة نقطة بيع|POS Invoice||store pos
MnuSalesPosRet|مرتجع نقطة بيع|POS Return|TSale_FrmInvReturnPOS|store
MnuSp61|-
MnuCashiers|الكاشيرات|Cashiers|TSale_FrmCashiers
MnuSp62|-
MnuCashierSales|مبيعات الكاشير|Cashier Sales|TSale_FrmRepCashierSales
MnuCashierSalesCash|نقدية الكاشير|Cashier Cash|TSale_FrmRepCashierSalesCash
MnuRepPosSales|مبيعات نقاط البيع|POS Sales|TSale_FrmRepPosSales
#MnuPurchaseTrans|المشتريات|Purchases
MnuPurchInv|فاتورة مشتريات|Purchase Invoice|TPurch_FrmPurchasesInv|store manyP
MnuPurchInvRet|مرتجع مشتريات|Purchase Return|TPurch_FrmInvReturn|store
MnuPurchaseOrder|أمر شراء|Purchase Order|TPurch_FrmPurchaseOrder
MnuPurchaseOrderInvoice|فاتورة من أمر شراء|Invoice from Order|TPurch_FrmPurchasesInvOrder|store
MnuVatRepSep|-
MnuSupps|الموردون|Suppliers|TPurch_FrmSuppliers
MnuInvAdds|إضافات الفواتير|Invoice Additions|TSale_FrmAdds
N15|-
MnuRepSuppliers|تقارير الموردين|Supplier Reports
>MnuSuppsFund|أرصدة الموردين|Suppliers Balances|TPurch_FrmRepSuppsTransTot
>MnuRepSuppTrans|كشف حساب مورد|Supplier Statement|TPurch_FrmRepSuppStatment
>MnuRepSuppTrans2|حركة مورد|Supplier Movement|TPurch_FrmRepSuppTrans
>N11|-
>MnuRepSupps|بيانات الموردين|Suppliers List|TPurch_FrmRepSupps
MnuReportsPurchase|تقارير المشتريات|Purchase Reports
>MnuRepPurchPeriod|مشتريات فترة|Purchases of a Period|TPurch_FrmRepPurchsTrans
>MnuSuppItemPurchase|مشتريات صنف من مورد|Item Purchases by Supplier|TPurch_FrmRepSuppItem
>MnuSuppItemsPurchase|مشتريات الأصناف من مورد|Items Purchases by Supplier|TPurch_FrmRepSuppItems
>mnuSupsPurchases|مشتريات الموردين|Suppliers Purchases|TPurch_FrmRepSuppPurchs
>MnuItemsPurchase|مشتريات الأصناف|Items Purchases|TPurch_FrmRepItemPurchs
>MnuRepPurchOrders|أوامر الشراء|Purchase Orders|TPurch_FrmRepPurchaseOrders
MnuInvAddsReps|تقارير إضافات الفواتير|Invoice Additions Reports
>MnuRepAddTrans|حركة الإضافات|Additions Movement|TPurch_FrmRepAddTrans
>MnuRepAddsTot|إجمالي الإضافات|Additions Totals|TPurch_FrmRepAdds
>MnuRepInvAdds|إضافات الفواتير|Invoice Additions|TPurch_FrmRepInvAdds
mnuRepFlagDocs|مستندات العلامات|Flagged Documents|TJoin_FrmRepFlagDocs
#MnuSalesTrans|المبيعات|Sales
MnuSales|فواتير المبيعات|Sales Invoices
>MnuSalesInv|فاتورة مبيعات|Sales Invoice|TSale_FrmSalesInv|store many
>MnuSalesInvCash|فاتورة مبيعات نقدية|Cash Sales Invoice|TSale_FrmSalesInvCash|store many
>MnuSalesInvDept|فاتورة مبيعات آجلة|Credit Sales Invoice|TSale_FrmSalesInvDept|store many
>MnuSalesExport|فاتورة تصدير|Export Invoice|TSale_FrmSalesInvExport
>N5|-
>MnuSaleTender|عروض الأسعار|Price Quotations|TSale_FrmTenders
>MnuSalesInvTender|فاتورة من عرض سعر|Invoice from Quotation|TSale_FrmSalesInvTender|store
>NSp6|-
>MnuSalesReservation|حجز|Reservation|TSale_FrmReservation|store
>MnuSalesReservationRecive|استلام حجز|Reservation Delivery|TSale_FrmReservationRecive|store
MnuSalesRet|مرتجعات المبيعات|Sales Returns
>MnuSalesInvRet|مرتجع مبيعات|Sales Return|TSale_FrmInvReturn|store
>MnuSalesInvRetCash|مرتجع مبيعات نقدي|Cash Sales Return|TSale_FrmInvReturnCash|store
>MnuSalesInvRetDept|مرتجع مبيعات آجل|Credit Sales Return|TSale_FrmInvReturnDebt|store
>MnuExportRet|مرتجع تصدير|Export Return|TSale_FrmSalesInvExportRet
SalesNotes|عمليات أخرى|Other Operations
>MnuSaleDebtNote|إشعار مدين|Debit Note|TSale_FrmDebtNote
>MnuSaleCreditNote|إشعار دائن|Credit Note|TSale_FrmCreditNote
N27|-
MnuCusts|العملاء|Customers|TSale_FrmCusts
MnuSalesBasicData|الأكواد الأساسية|Basic Codes
>MnuSalesMen|المندوبون|Salesmen|TSale_FrmSalesMen
>MnuCustTypes|أنواع العملاء|Customer Types|TSale_FrmCustTypes
>MnuCustGroups|مجموعات العملاء|Customer Groups|TSale_FrmCustGroups
MnuSalesMenData|حدود البيع|Sales Limits
>MnuPriceSettings|إعدادات الأسعار|Price Settings|TSale_FrmPriceSettings
>MnuSalesMenSettings|إعدادات المندوبين|Salesmen Settings|TSale_FrmSalesmenSettings
>MnuSalesmenCustomers|عملاء المندوبين|Salesmen Customers|TSale_FrmCustsMen
>MnuComCollectSlices|شرائح عمولة التحصيل|Collection Commission Slices|TSale_FrmCollectComSlices|com
>MnuComSalesSlices|شرائح عمولة المبيعات|Sales Commission Slices|TSale_FrmSalesComSlices|com
>MnuPaymentMethods|طرق الدفع|Payment Methods|TSale_FrmPaymentMethods
>MnuInvCuts|خصومات الفواتير|Invoice Deductions|TSale_FrmCuts
>MnuItemFreez|تجميد الأصناف|Freeze Items|TStore_FrmFreezItems
>MnuDebtLifeSettings|أعمار الديون|Debt Ages|TSale_FrmDebtLifeSetting
>mnuiCustomersFreez|تجميد العملاء|Freeze Customers|TSale_FrmFreezCustomers
>N1301|-
>MnuInvDiscountSlices|شرائح خصم الفواتير|Invoice Discount Slices|TSale_FrmDiscountSlices
>MnuCustDiscountSlices|تطبيق شرائح الخصم|Apply Discount Slices|TSale_FrmApplyDiscountSlices
N13|-
MnuRepCustomers|تقارير العملاء|Customer Reports
>MnuRepCustTrans|كشف حساب عميل|Customer Statement|TSale_FrmRepCustStatment
>MnuRepCustTrans2|كشف حساب عميل مفصل|Detailed Customer Statement|TSale_FrmRepCustStatment2
>MnuCustTrans|حركة عميل|Customer Movement|TSale_FrmRepCustTrans
>MnuRepCustsFund|أرصدة العملاء|Customers Balances|TSale_FrmRepCustsTransTot
>MnuRepCustsFundReg|أرصدة العملاء بالمناطق|Customers Balances by Region|TSale_FrmRepCustsTotRegions|hidden
>MnuRepCustSales|مبيعات العملاء|Customers Sales|TSale_FrmRepCustSales
>mniCustSalesProfit|أرباح العملاء|Customers Profit|TSale_FrmRepSalesProfitCust|hidden
>N16|-
>MnuCustSalesTrans|حركة مبيعات العملاء|Customers Sales Movement|TSale_FrmRepCustSalesTrans
>MnuRepCustItem|مبيعات صنف لعميل|Item Sales to Customer|TSale_FrmRepCustItem
>MnuRepCustItems|مبيعات الأصناف لعميل|Items Sales to Customer|TSale_FrmRepCustItems
>MnuRepItemCusts|عملاء صنف|Customers of an Item|TSale_FrmRepItemCusts
>N2|-
>MnuRepCusts|بيانات العملاء|Customers List|TSale_FrmRepCusts
MnuSalesmenReports|تقارير المندوبين|Salesman Reports
>MnuManSales|مبيعات المندوبين|Salesmen Sales|TSale_FrmRepManSales
>MnuMenCommCollect|عمولات التحصيل|Collection Commissions|TSale_FrmRepMenCommCollect|com2
>MnuMenCommSales|عمولات المبيعات|Sales Commissions|TSale_FrmRepMenCommSales|com1
>MnuRepPriceList|قوائم الأسعار|Price Lists|TSale_FrmRepPList
>MnuManSalesCash|نقدية المندوبين|Salesmen Cash|TSale_FrmRepManSalesCash
>MnuRepSalesmanCollect|تحصيلات المندوبين|Salesmen Collections|TSale_FrmRepMenColect
>MnuManSalesItems|أصناف المندوبين|Salesmen Items|TSale_FrmRepManItems
MnuBranchSalesReports|تقارير المبيعات|Sales Reports
>MnuRepSalesTrans|حركة المبيعات|Sales Movement|TSale_FrmRepSalesTrans
>MnuRepTotlSalesPeriod|إجمالي مبيعات فترة|Sales Totals of a Period|TSale_FrmRepSalesTotal
>MnuRepTotlSalesProfit|أرباح المبيعات|Sales Profit|TSale_FrmRepSalesProfit
>MnuRepItemSalesTrans|حركة مبيعات الأصناف|Items Sales Movement|TSale_FrmRepItemSalesTrans
>MnuRepDebtLife|أعمار الديون|Debt Ages|TSale_FrmRepDebtLife
>MnuDeletedDocs|المستندات المحذوفة|Deleted Documents|TSale_FrmRepDelDocs
>MnuSalesUnpostedMoney|النقدية غير المرحلة|Unposted Cash|TSale_FrmUnpostedMoney|hidden
>MnuSaleOrders|طلبات البيع|Sale Orders|TSale_FrmRepSaleOrders
N4|تقارير مبيعات الأصناف|Item Sales Reports
>MnuSerialHistory|تاريخ الأرقام التسلسلية|Serial Number History|TSale_FrmSerialHistory
>MnuRepItemSales|مبيعات صنف|Item Sales|TSale_FrmRepItemSales
>MnuRepItemsProfits|أرباح الأصناف|Items Profit|TSale_FrmRepItemsProfits
>MnuRepCatItemsProfits|أرباح المجموعات|Groups Profit|TSale_FrmRepCatItemsProfits
>MnuSaleItemTransTotal|إجمالي حركة الأصناف|Items Movement Totals|TSale_FrmRepItemTransTot
>MnuRepItemsNoSale|الأصناف الراكدة|Items Not Sold|TSale_FrmRepItemsNoSales
>MnuRepItemsTopSale|الأصناف الأكثر مبيعا|Best Selling Items|TSale_FrmRepItemTopSales
MnuMangSalesReports|تقارير الإدارة|Management Reports
>MnuRepTotlSalesComp|مبيعات الفروع|Branches Sales|TSale_FrmRepSalesBranches
>MnuRepTotlSalesPeriodB|إجمالي مبيعات الفروع|Branches Sales Totals|TSale_FrmRepSalesTotalB
>MnuRepSalesTransB|حركة مبيعات الفروع|Branches Sales Movement|TSale_FrmRepSalesTransB
>MnuRepCollectAnalysis|تحليل التحصيل|Collection Analysis|TSale_FrmCollectAnalysis
#MnuBalancing|التسويات|Settlements
MnuDiscountPurchase|خصم مكتسب|Discount Gained|TSettl_FrmGained
MnuDiscountSale|خصم مسموح به|Discount Allowed|TSettl_FrmAllowed
mnuSp01|-
MnuRepSettlGained|تقرير الخصم المكتسب|Discounts Gained Report|TSettl_FrmRepBaseSettlTransGained
MnuRepSettlAllowed|تقرير الخصم المسموح به|Discounts Allowed Report|TSettl_FrmRepBaseSettlTransAllowed
#MnuSafesTrans|الخزائن|Safes
MnuMoneyInSimple|سند قبض|Receipt Voucher|TSafe_FrmDocFormRecive|safe*
MnuMoneyOutSimple|سند صرف|Payment Voucher|TSafe_FrmDocFormPay|safe*
MnuDocInCollect|سند تحصيل|Collection Voucher|TSaf_FrmDocInCollect|safe* hidden
MnuMoneyOutSimpleVAT|سند صرف ضريبي|Payment Voucher with VAT|TSafe_FrmDocFormPayVat|safe*
MnuSafeTransfare|تحويل بين الخزائن|Safe Transfer|TSaf_FrmTransfare
N6006|-
MnuMoneyOutComp|سند صرف مركب|Compound Payment|TSafe_FrmCompDocPay|safe
MnuMoneyInComp|سند قبض مركب|Compound Receipt|TSafe_FrmCompDocRecive|safe
MnuMoneyOutCompVAT|سند صرف مركب ضريبي|Compound Payment with VAT|TSafe_FrmCompDocPayVat|safe*
N666|-
MnuSafesBasicData|البيانات الأساسية|Basic Data
>MnuSafesData|الخزائن|Safes|TFrm_Safes
>MnuCurencies|العملات|Currencies|TGnrl_FrmCurrency
>MnuSafePartyTypes|أنواع الجهات|Party Types|TSaf_FrmClientsTypes
>MnuSafeParty|الجهات|Parties|TSaf_FrmClients
N66|-
MnuSafesRep|تقارير الخزائن|Safe Reports
>MnuSafeStatment|كشف خزينة|Safe Statement|TSaf_FrmRepSafeStatement
>MnuSafeStatment2|كشف خزينة مفصل|Detailed Safe Statement|TSaf_FrmRepSafeStatement2
>MnuRepSafesBalance|أرصدة الخزائن|Safes Balances|TSaf_FrmRepSafesBalance
>MnuSafesTransIn|أوراق القبض|Papers Received|TSaf_FrmRepPapersTransIn
>MnuSafesTransOut|أوراق الدفع|Papers Paid|TSaf_FrmRepPapersTransOut
N3|تقارير الجهات|Party Reports
>MnuRepPartyTrans|حركة جهة|Party Movement|TSaf_FrmRepPartyTrans
>MnuRepPartyStatement|كشف حساب جهة|Party Statement|TSaf_FrmRepPartyStatement
>MnuRepPartyTransTot|أرصدة الجهات|Parties Balances|TSaf_FrmRepPartyTot
#MnuBanksTrans|البنوك|Banks
MnuBankInSimple|إيداع بنكي|Bank Deposit|TBank_FrmDocFormRecive|bank*
MnuBankOutSimple|سحب بنكي|Bank Withdrawal|TBank_FrmDocFormPay|bank*
MnuBankOutSimpleVAT|سحب بنكي ضريبي|Bank Withdrawal with VAT|TBank_FrmDocFormPayVat|bank*
MnuBankMoneyOutComp|سحب بنكي مركب|Compound Bank Payment|TBank_FrmCompDocPay|bank
N6|-
MnuBanksData|الحسابات البنكية|Bank Accounts|TBnk_FrmBanks
N14|-
MnuBanksRep|تقارير البنوك|Bank Reports
>MnuBankAccStatment|كشف حساب بنكي|Bank Statement|TSaf_FrmRepBankAccStatement
>MnuBanksAccBalance|أرصدة البنوك|Banks Balances|TBank_FrmRepBAccBalance
>MnuBankesRepTransIn|أوراق القبض البنكية|Bank Papers Received|TBank_FrmRepPapersTransIn
>MnuBankesRepTransOut|أوراق الدفع البنكية|Bank Papers Paid|TBank_FrmRepPapersTransOut
#MnuPost|الترحيل والاعتماد|Posting and Approval
mniDocsOutOfDate|مستندات خارج الفترة|Documents out of Date|TJoin_FrmRepDocsDates
MnuWorkSummry|ملخص العمل|Work Summary|TJoin_FrmWorkSummry
MnuSp51|-
MnuPurchasesRevew|اعتماد المشتريات|Purchases Approval|TPurch_FrmEndDayBranch
MnuSalesRevew|اعتماد المبيعات|Sales Approval||endday
MnuSalesRevewCashier|اعتماد مبيعات الكاشير|Cashier Sales Approval||endday
MnuSp501|-
MnuMakeEntry|ترحيل القيود|Post Entries|TJoin_FrmPost|linked
MnuPostCommCollect|ترحيل عمولات التحصيل|Post Collection Commissions|TSale_FrmPostMenCommCollect|modal linked
MnuSp502|-
MnuFixInvoices|مراجعة الفواتير|Review Invoices|TSale_FormReviewBadInvoices
#MnuZatcaMain|الضريبة والفوترة|VAT and E-invoicing
MnuVatSlices|شرائح الضريبة|VAT Slices|TPurch_FrmVatSlices2
MnuVatRep|تقارير الضريبة|VAT Reports
>MnuPurchaseNoVat|مشتريات بدون ضريبة|Purchases without VAT|TPurch_FrmPurchasesInvNoVat|store hidden
>MnuPurchaseRetNoVat|مرتجع بدون ضريبة|Returns without VAT|TPurch_FrmInvReturnNoVat|store hidden
>MnuVatTrans|حركة الضريبة|VAT Movement|TPurch_FrmRepVatTrans
>MnuRevewVAT|مراجعة الضريبة|VAT Review|TFrmFixVAT_Holder|modal hidden
>MnuVat2Trans|حركة الضريبة التفصيلية|Detailed VAT Movement|TPurch_FrmRepVat2Trans
>MnuRepTotalVat|إجمالي الضريبة|VAT Totals|TPurch_FrmRepTotalVAT
N7|-
MnuZatcaEgs|وحدات الفوترة|E-invoicing Units|TFrmZatcaEgsDataList
MnuZatcaReportingStatus|حالة الإبلاغ|Reporting Status|TFrm_ZatcaReportingStatus
MnuNotSentDoc|المستندات غير المرسلة|Documents not Sent|TFrm_ZatcaNotSentDocs
#MnuAccounts|الحسابات|Accounts||hidden
MnuAccEntry|قيد يومية|Journal Entry|TAcc_FrmEntry
MnuSp52|-
MnuRepEntryReview|مراجعة القيود|Entries Review|TAcc_FrmRepEntryReview
MnuAccPost|ترحيل القيود|Post Entries|TAcc_FrmPost
MnuSp53|-
MnuChart|دليل الحسابات|Chart of Accounts|TAcc_FrmDalil
MnuCostCenters|مراكز التكلفة|Cost Centres|TAcc_FrmCostCenters
MnuProjects|المشروعات|Projects
>MnuProgressTree|شجرة الإنجاز|Progress Tree|TAcc_FrmCCProgressTree
>MnuRepCCActionsTrans|حركة الأعمال|Works Movement|TAcc_FrmRepCCActionsTrans
>MnuCCAction|الأعمال|Works|TAcc_FrmCCAction
>MnuN8|-
>MnuContractors|المقاولون|Contractors|TAcc_FrmCCContractors
MnuSp54|-
MnuAccStartup|أرصدة أول المدة|Opening Balances|TAcc_FrmStartUp
MnuAccEndStartup|إنهاء أرصدة أول المدة|End Opening Balances|TAdmin_FrmEndAccounts|modal flags
MnuSp55|-
MnuReports|التقارير|Reports
>MnuAccTrans|كشف حساب|Account Statement|TAcc_FrmRepAccStatement
>MnuRepAccOstaz|دفتر الأستاذ|General Ledger|TAcc_FrmRepOstaz
>MnuAccTransTotal|إجمالي حركة الحسابات|Accounts Movement Totals|TAcc_FrmRepAccTotalTrans
>Sp107001|-
>MnuCostStatement|كشف مركز تكلفة|Cost Centre Statement|TAcc_FrmRepCostStatement
>MnuCostTransTotal|إجمالي حركة مراكز التكلفة|Cost Centres Totals|TAcc_FrmRepCostTotalTrans
>MnuAccTransWithCost|كشف حساب بمراكز التكلفة|Statement with Cost Centres|TAcc_FrmRepAccStatementCost
>MnuAccTransTotalWithCost|إجمالي الحسابات بمراكز التكلفة|Totals with Cost Centres|TAcc_FrmRepAccTotalTransCost
>N19|-
>MnuAccBalance|ميزان المراجعة|Trial Balance|TAcc_FrmRepAccBalance
>MnuAccBalanceTree|ميزان المراجعة الشجري|Trial Balance Tree|TAcc_FrmRepBalancTotal
>N9|-
>MnuFinalRep|الحسابات الختامية|Final Accounts|TAcc_FrmRepFinal|E1
#MnuAccountsFull|الحسابات|Accounts||hidden
MnuAccounts2|الحسابات|Accounts
>MnuAccEntry2|قيد يومية|Journal Entry|TAcc_FrmEntry
>MnuAccEntryForeGin|قيد بعملة أجنبية|Foreign Currency Entry|TAcc_FrmEntryForegin
>N52|-
>MnuRepEntryReview2|مراجعة القيود|Entries Review|TAcc_FrmRepEntryReview
>MnuAccPost2|ترحيل القيود|Post Entries|TAcc_FrmPost
>N49|-
>MnuChart2|دليل الحسابات|Chart of Accounts|TAcc_FrmDalil
>MnuCostCenters2|مراكز التكلفة|Cost Centres|TAcc_FrmCostCenters
>MnuFinancialStatements|القوائم المالية|Financial Statements|TAcc_FrmFinancialStatements
MnuAccountsRep|تقارير الحسابات|Account Reports
>MnuAccTrans2|كشف حساب|Account Statement|TAcc_FrmRepAccStatement
>MnuAccStatementFor|كشف حساب بعملة أجنبية|Foreign Currency Statement|TAcc_FrmRepAccStatementFor
>MnuAccStatementMix|كشف حساب مجمع|Combined Statement|TAcc_FrmRepAccStatementMix
>N42|-
>MnuAccTransTotal2|إجمالي حركة الحسابات|Accounts Movement Totals|TAcc_FrmRepAccTotalTrans
>MnuAccBalance2|ميزان المراجعة|Trial Balance|TAcc_FrmRepAccBalance
>MnuRepAccOstaz2|دفتر الأستاذ|General Ledger|TAcc_FrmRepOstaz
>N38|-
>MnuAccBalanceTree2|ميزان المراجعة الشجري|Trial Balance Tree|TAcc_FrmRepBalancTotal
>MnuRepAccOtherAnalytic|تحليل الحسابات|Accounts Analysis|TAcc_FrmRepAccOthersAnalytic
>MnuRepAccChildrenAnalytic|تحليل الحسابات الفرعية|Sub-accounts Analysis|TAcc_FrmRepAccChildrenAnalytic
>N34|-
>MnuFinalRep2|الحسابات الختامية|Final Accounts|TAcc_FrmRepFinal|E1
>MnuFinalRepPeriod|الحسابات الختامية لفترة|Final Accounts of a Period|TAcc_FrmRepFinalPeriod|E1
>N12|-
>MnuRepFinancialStatements|تقارير القوائم المالية|Financial Statement Reports|TAcc_FrmRepFinanStatements
MnuCostCenter|مراكز التكلفة|Cost Centres
>MnuCostStatement2|كشف مركز تكلفة|Cost Centre Statement|TAcc_FrmRepCostStatement
>MnuAccCostsStatement|كشف حساب بمراكز التكلفة|Account Statement by Cost Centre|TAcc_FrmRepAccCostsStatement
>MnuCostTransTotal2|إجمالي حركة مراكز التكلفة|Cost Centres Totals|TAcc_FrmRepCostTotalTrans
>MnuAccCostsTransTotal|إجمالي الحسابات بمراكز التكلفة|Accounts Totals by Cost Centre|TAcc_FrmRepAccCostsTotalTrans
>MnuCostBalanceTree|ميزان مراكز التكلفة|Cost Centres Balance|TAcc_FrmRepCostBalancTree
>MnuCostAccTransTotal|حركة حسابات مركز تكلفة|Cost Centre Accounts Totals|TAcc_FrmRepCostAccTotalTrans
>N22|-
>MnuAccTransWithCost2|كشف حساب بمراكز التكلفة|Statement with Cost Centres|TAcc_FrmRepAccStatementCost
>MnuAccTransTotalWithCost2|إجمالي الحسابات بمراكز التكلفة|Totals with Cost Centres|TAcc_FrmRepAccTotalTransCost
MnuProjects2|المشروعات|Projects||hidden
>MnuProgressTree2|شجرة الإنجاز|Progress Tree|TAcc_FrmCCProgressTree
>MnuRepCCActionsTrans2|حركة الأعمال|Works Movement|TAcc_FrmRepCCActionsTrans
>MnuCCAction2|الأعمال|Works|TAcc_FrmCCAction
>N17|-
>MnuContractors2|المقاولون|Contractors|TAcc_FrmCCContractors
MnuSp542|-
MnuAccStartup2|أرصدة أول المدة|Opening Balances|TAcc_FrmStartUp
MnuAccEndStartup2|إنهاء أرصدة أول المدة|End Opening Balances|TAdmin_FrmEndAccounts|modal flags
#MnuSettings|الإعدادات|Settings
MnuOptions|خيارات البرنامج|Options
MnuAccLink|ربط الحسابات|Account Links|TAdmin_FrmAccLink|linked
MnuSp71|-
MnuCompanySettings|إعدادات الشركة|Company Settings
>MnuCompany|بيانات الشركة|Company Data|TAdmin_FrmCompany
>MnuSp711|-
>MnuSalesStructureType|أنواع الهيكل البيعي|Sales Structure Types|TSale_FrmStructureType
>MnuSalesStructure|الهيكل البيعي|Sales Structure|TSale_FrmSalesStructure
>MnuSqleRegions|المناطق|Regions|TSale_FrmSaleRegions
>MnuSp712|-
>MnuBranches|الفروع|Branches|TAdmin_FrmBranches
>MnuSalesPaymentsSafes|خزائن الدفع|Payment Safes|TSaf_FrmPaymentsSafes
>MnuCompanyImages|صور الشركة|Company Images|TFrmCompanyImages
MnuSp72|-
MnuUsersSettings|المستخدمون|Users
>MnuChangeUserLogin|تغيير بيانات الدخول|Change Login Data
>MnuSp81|-
>MnuRules|الصلاحيات|Roles|TAdmin_FrmRules
>MnuUsers|المستخدمون|Users|TAdmin_FrmUsers
>MnuSp7201|-
>MnuRepUserDocs|مستندات المستخدمين|User Documents|TJoin_FrmRepUserDocs
MnuSp73|-
MnuDocsSettings|إعدادات المستندات|Document Settings
>MnuDocSettings|إعدادات المستندات|Document Settings|TAdmin_FrmDocSettings3
>MnuPrintSettings|إعدادات الطباعة|Print Settings|TAdmin_FrmReps
>MnuDocFlags|علامات المستندات|Document Flags|TSale_FrmFlags
>MnuDocPrintSettings|الطباعة المتقدمة|Advanced Printing|TAdmn_FrmAdvancedPrint
MnuSp74|-|-||hidden
MnuAppTexts|نصوص النظام|System Texts
>MnuFormsNames|أسماء الشاشات|Window Names|TAdmin_FrmForms
>MnuFormsTexts|نصوص الشاشات|Window Texts|TAdmin_FrmControls
>MnuSystemMsg|رسائل النظام|System Messages|TAdmin_FrmMessages
>MnuBasicNames|الأسماء الأساسية|Basic Names|TAdmin_FrmAdminNames
#MnuTools|أدوات|Tools
mnuDbTools|قواعد البيانات|Databases
>Backup1|عمل نسخة احتياطية|Backup
>Restore1|استرجاع نسخة احتياطية|Restore
>MnuPatches|تحديثات قاعدة البيانات|Database Patches
>MnuMakeDb|إنشاء قاعدة بيانات|New Database
>mnu_sp1|-
>mnuBackup2|نسخة احتياطية متدفقة|Streamed Backup
>mnuRestore2|استرجاع نسخة متدفقة|Streamed Restore
MnuSp82|-
MnuDataImport|استيراد البيانات|Data Import
>MnuImportItems|استيراد الأصناف|Import Items|TStore_FormImportItems
>MnuImportCusts|استيراد العملاء|Import Customers|TSale_FormImportCustomers
>MnuImportSuppliers|استيراد الموردين|Import Suppliers|TSale_FormImportSuppliers
>MnuImportCustsFund|استيراد أرصدة العملاء|Import Customers Balances|TSale_FormImportCustomersFund
>MnuImportSuppFund|استيراد أرصدة الموردين|Import Suppliers Balances|TSale_FormImportSupliersFund
Sp1003|-
MnuSms|الرسائل القصيرة|Short Messages
>MnuSmsSettings|إعدادات الرسائل|Message Settings|TSMS_MainFrmSettings
>Sp011|-
>MnuSenGroupSms|إرسال رسائل جماعية|Send Group Messages|TCustomer_FrmSendGroupSms|sms
>MnuSmsFreeMsgs|رسائل حرة|Free Messages|TSms_FrmSmsFreeMsgs
MnuSp83|-
MnuEndWork|إنهاء فترة العمل|End Work Period|TJoin_FrmEndInterval|modal
MnuUnprintDoc|الغاء طباعة مستند|Cancel Printed Mark|TJoin_FrmDocUnPrint|modal
MnuSp84|-
MnuLangChange|تغيير اللغة|Change Language
#MnuWindows|النوافذ|Windows
MnuUserDocs|مستندات المستخدم|User Documents
MnuTileV|تجانب رأسي|Tile Vertically
MnuTileH|تجانب أفقي|Tile Horizontally
MnuCascade|تتالي|Cascade
MnuArrange|ترتيب الرموز|Arrange Icons
#MnuHelp|مساعدة|Help
MnuHelpIndex|فهرس المحتويات|Help Index
MnuSp91|-
MnuAbout|حول البرنامج ...|About ...
)MENU";
