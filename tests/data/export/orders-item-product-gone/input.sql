insert into Customers (CustomerID, FullName, CompanyName) values (1, 'Di Dale', 'Dale Ltd');
insert into Categories (CategoryID, CategoryName) values (5, 'Cards');
insert into Products (ProductID, OrderCode, Description, CategoryID) values (1, 'CARD-1', 'Business cards', 5);
insert into Products (ProductID, OrderCode, Description, CategoryID) values (2, 'LOOSE-2', 'Of no category', 0);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost)
values (1, 1, 'W-00040', 46093, '£', 0);
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 1, 10, 2.5, 20, 1, 0, 0, 0);
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 7, 3, 19.99, 20, 1, 0, 0, 0);
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 2, 1, 5, 0, 0, 0, 0, 0);
