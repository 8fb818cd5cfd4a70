insert into Customers (CustomerID, FullName, CompanyName, AccountNumber, EmailAddress)
values (1, 'Ann Archer', 'Archer Print', 'ACC-1', 'ann@archer.example');
insert into Products (ProductID, OrderCode, Description, Price) values (1, 'CARD-1', 'Business cards', 12.5);
insert into Products (ProductID, OrderCode, Description, Price) values (2, 'FLY-2', 'Flyers A5', 0.125);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, CustomerOrderNo, OrderCreationDate, OrderDueDate,
  OrderCurrency, DeliveryCost, OrderAcknowledged, OrderAckDate, OrderDiscount, SellerName)
values (1, 1, 'W-00001', 'PO 77', 46096.4375, 46100, '£', 4.5, 1, 46097, 0, 'Sam');
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost)
values (2, 1, 'W-00002', 46097, '£', 0);
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 1, 250, 12.5, 20, 1, 0, 0, 0);
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 2, 1000, 1234.5, 17.5, 1, 2.5, 1, 1);
insert into Tasks (OrderID, TaskShort, TaskLong, CreatedDate, Completed, CompletedDate)
values (1, 'Proof sent', 'Sent the proof by mail', 46096.5, 1, 46097.75);
insert into Tasks (OrderID, TaskShort, TaskLong, CreatedDate, Completed)
values (1, 'Call back', '', 46098, 0);
