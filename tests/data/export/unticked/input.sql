insert into Customers (CustomerID, FullName, CompanyName) values (1, 'Di Dent', 'Dent Design');
insert into Products (ProductID, OrderCode, Description, Price) values (1, 'PEN-1', 'Pens', 0.5);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost)
values (1, 1, 'W-00040', 46096, '£', 0);
