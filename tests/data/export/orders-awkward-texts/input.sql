insert into Customers (CustomerID, FullName, CompanyName, AccountNumber, EmailAddress)
values (1, 'Bo O''Brien', 'O''Brien & Sons', '', 'bo@obrien.example');
insert into Products (ProductID, OrderCode, Description, Price) values (1, 'LBL-1', 'Labels, 4"x2''', 3);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost,
  OrderNoteEntry, DeliveryPriceDescription)
values (1, 1, 'W-00010', 46096, '€', 2.25,
  'Deliver to the back door.' || char(13) || char(10) || 'Ring Bo''s bell' || char(9) || 'twice', 'Courier' || char(9) || 'next day');
insert into OrderItems (QuillmarkID, ProductID, Quantity, Price, Tax1Rate, Tax1Used, Tax2Rate, Tax2Used, ItemCompoundTax)
values (1, 1, 3, 3, 0, 0, 0, 0, 0);
insert into Tasks (OrderID, TaskShort, TaskLong, CreatedDate, Completed)
values (1, 'Bo''s note', 'Line one' || char(10) || 'Line' || char(9) || 'two', 46096.25, 0);
